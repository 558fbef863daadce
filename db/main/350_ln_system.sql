/* Settings shared by every workstation, kept as INI text: row 3 holds the
   program settings. No row is made here; a new database runs on the
   defaults until the settings are first saved. */
CREATE TABLE LN_SYSTEM (
  ID  INTEGER NOT NULL PRIMARY KEY,
  INI BLOB SUB_TYPE TEXT
);
