/* The schema version's one row. */
INSERT INTO QVER (ID, NRV) VALUES (1, 2);
