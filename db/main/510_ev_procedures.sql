/* Deleting an event, and copying a maintenance order onto a new planned
   date: the copy is planned again (status 0, not finished, order 5) and
   keeps what describes the work; what the work recorded is cleared. NEW_ID
   is the copy's id, 0 when IDZ is no order. */
SET TERM ^ ;
CREATE PROCEDURE DELETE_EV (ID INTEGER) AS
BEGIN
  DELETE FROM EV WHERE ID = :ID;
END^

CREATE PROCEDURE KLONUJ_S_ZLECENIA (IDZ INTEGER, NEW_DATE TIMESTAMP, HTML VARCHAR(8000))
RETURNS (NEW_ID INTEGER) AS
DECLARE VARIABLE NO_TIME TIMESTAMP = '1899-12-30 00:00:00';
BEGIN
  NEW_ID = 0;
  IF (NOT EXISTS (SELECT 1 FROM EV WHERE ID = :IDZ AND MODE = 7)) THEN EXIT;
  NEW_ID = GEN_ID(GEN_EV_ID, 1);
  INSERT INTO EV (ID, MODE, ID_M, ID_P, M, STATE, OK, ID_PW, ID_PO, TIMEA, TIMEB, TIMEE,
                  NAME, TXT1, TXT2, UWAGIW, KATEGORIA, A_TYP, A_KOD, A_WAGA, E_TYP,
                  GODZINP, DOWNTIME, KOSZTC, KOSZT, BW, FZ, FZ_ID, FZ_NAME, ACOUNT, BARCODE,
                  COMPNAME, USERNAME, GLABEL, GORDER, EX, EX_NAME, EX_IDP, EX_PP,
                  FP, FP_IDP, FP_TIME, FP_NAME, PP, P_STATUS, P_PODMIOT, P_IDI, P_IDW, P_PRIOR,
                  P_CM, P_COUNT, P_WZ, PDOWNTIME, ID_T, ID_OP)
  SELECT :NEW_ID, MODE, ID_M, ID_P, 0, STATE, 0, ID_PW, ID_PO, :NEW_DATE, :NO_TIME, :NO_TIME,
         NAME, TXT1, '', UWAGIW, KATEGORIA, A_TYP, A_KOD, A_WAGA, E_TYP,
         0, 0, 0, 0, BW, FZ, FZ_ID, FZ_NAME, ACOUNT, '',
         COMPNAME, USERNAME, :HTML, 5, EX, EX_NAME, EX_IDP, EX_PP,
         0, 0, :NO_TIME, '', PP, 0, P_PODMIOT, P_IDI, P_IDW, P_PRIOR,
         P_CM, P_COUNT, P_WZ, PDOWNTIME, ID_T, ID_OP
  FROM EV WHERE ID = :IDZ;
END^
SET TERM ; ^
