/* The server's current date-time, read by the program as the first column. */
CREATE VIEW CZAS_SERWERA (CZAS) AS
  SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE;
