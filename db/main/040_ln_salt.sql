/* The password salt of this database: one row (045), 64 hex digits drawn when the database is made. */
CREATE TABLE LN_SALT (
  ID   INTEGER NOT NULL PRIMARY KEY CHECK (ID = 1),
  SALT VARCHAR(64) NOT NULL
);
