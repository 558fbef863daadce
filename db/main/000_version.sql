/* Schema version that the program checks at start. */
CREATE TABLE QVER (
  ID  INTEGER NOT NULL PRIMARY KEY,
  NRV INTEGER
);
