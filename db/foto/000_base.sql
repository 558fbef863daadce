/* The photo database; its tables come with the photo store. */
