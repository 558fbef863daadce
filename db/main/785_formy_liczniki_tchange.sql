/* The counter history is read by time range. */
CREATE INDEX FORMY_LICZNIKI_TCHANGE ON FORMY_LICZNIKI (TCHANGE);
