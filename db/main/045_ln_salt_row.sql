/* The salt of this database, drawn once. */
INSERT INTO LN_SALT (ID, SALT) VALUES (1,
  LOWER(REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '') || REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '')));
