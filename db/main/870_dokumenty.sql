/* Paper documents of moulds: the document's kind (a phrase of dictionary 17
   kept as text), the mould it belongs to (ID_M), whether it is present
   (JEST 1) or missing (0), where it is kept, where its copy is kept, and
   remarks. A deleted mould's documents stay, with a mould id no mould has. */
CREATE GENERATOR GEN_DOKUMENTY_ID;

CREATE TABLE DOKUMENTY (
  ID           INTEGER NOT NULL PRIMARY KEY,
  M            INTEGER DEFAULT 0,
  NAZWA        VARCHAR(200),
  JEST         INTEGER DEFAULT 0,
  ID_M         INTEGER DEFAULT 0,
  LOKALIZACJA  VARCHAR(200),
  LOKALIZACJA2 VARCHAR(200),
  UWAGI        VARCHAR(500)
);
CREATE INDEX DOKUMENTY_ID_M ON DOKUMENTY (ID_M);
CREATE INDEX DOKUMENTY_JEST ON DOKUMENTY (JEST);

SET TERM ^ ;
CREATE TRIGGER DOKUMENTY_BI FOR DOKUMENTY ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_DOKUMENTY_ID, 1);
END^
SET TERM ; ^
