/* Existing resources are unmarked, of no known kind and open as files. */
UPDATE ZASOBY SET M = COALESCE(M, 0), ICO = COALESCE(ICO, 0), OFOLDER = COALESCE(OFOLDER, 0);
