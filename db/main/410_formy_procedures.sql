/* ID_FORMY_IN_USE(ID): R is not 0 when other data refer to mould ID (its
   counter history, machines it is installed on). DELETE_FORMY(ID) deletes
   the mould with what depends on it, in the caller's transaction; the
   machines it was installed on become empty from now. */
SET TERM ^ ;
CREATE PROCEDURE ID_FORMY_IN_USE (ID INTEGER) RETURNS (R INTEGER) AS
BEGIN
  R = (SELECT COUNT(*) FROM FORMY_LICZNIKI WHERE ID_F = :ID)
    + (SELECT COUNT(*) FROM MASZYNY WHERE FORMAZ = :ID);
  SUSPEND;
END^

CREATE PROCEDURE DELETE_FORMY (ID INTEGER) AS
BEGIN
  DELETE FROM FORMY_L WHERE IDF = :ID;
  DELETE FROM FORMY_LICZNIKI WHERE ID_F = :ID;
  UPDATE MASZYNY SET FORMAZ = 0, FORMAZDT = CURRENT_TIMESTAMP WHERE FORMAZ = :ID;
  DELETE FROM FORMY WHERE ID = :ID;
END^
SET TERM ; ^
