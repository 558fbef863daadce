/* DELETE_NORMALIA(ID) deletes a standard part with its index phrases; the
   equipment copied from it stays. */
SET TERM ^ ;
CREATE PROCEDURE DELETE_NORMALIA (ID INTEGER) AS
BEGIN
  DELETE FROM NORMALIA_L WHERE IDN = :ID;
  DELETE FROM NORMALIA WHERE ID = :ID;
END^
SET TERM ; ^
