/* The urgent-work lists read EV by kind and state: failures and reports by
   MODE and OK, planned work by P_STATUS, MODE and TIMEA.
   TOOLS and PP_KARTA (tools and measuring cards) belong to outside systems;
   the lists read only their names. They are made here only where a plant
   database does not hold them already. */
CREATE INDEX EV_MODE_OK ON EV (MODE, OK);
CREATE INDEX EV_STATUS_MODE_TIMEA ON EV (P_STATUS, MODE, TIMEA);

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TOOLS')) THEN
    EXECUTE STATEMENT 'CREATE TABLE TOOLS (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(200))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PP_KARTA')) THEN
    EXECUTE STATEMENT 'CREATE TABLE PP_KARTA (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(200))';
END^
SET TERM ; ^
