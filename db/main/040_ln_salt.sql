/* The password salt of this database: one row, 64 hex digits drawn when the database is made. */
CREATE TABLE LN_SALT (
  ID   INTEGER NOT NULL PRIMARY KEY CHECK (ID = 1),
  SALT VARCHAR(64) NOT NULL
);
INSERT INTO LN_SALT (ID, SALT) VALUES (1,
  LOWER(REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '') || REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '')));
