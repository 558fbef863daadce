/* The checklist of a maintenance order: one row per activity, STATUS 0
   planned, 1 done, 2 cancelled. Rows are written before their order is
   saved, so ID_EV has no foreign key. The index on EV.TIMEA serves the
   reads of events by their planned time. */
CREATE GENERATOR GEN_EV_DP_ID;

CREATE TABLE EV_DP (
  ID     INTEGER NOT NULL PRIMARY KEY,
  ID_EV  INTEGER NOT NULL,
  NAZWA  VARCHAR(200),
  ID_W   INTEGER,
  UWAGI  VARCHAR(500),
  STATUS INTEGER DEFAULT 0
);
CREATE INDEX EV_DP_ID_EV ON EV_DP (ID_EV);
CREATE INDEX EV_TIMEA ON EV (TIMEA);

SET TERM ^ ;
CREATE TRIGGER EV_DP_BI FOR EV_DP ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_EV_DP_ID, 1);
END^
SET TERM ; ^
