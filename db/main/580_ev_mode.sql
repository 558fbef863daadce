/* The schedule reads the planned work by its kind (MODE above 6). */
CREATE INDEX EV_MODE ON EV (MODE);
