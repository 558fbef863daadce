/* Every machine has a name and a symbol (possibly empty). */
ALTER TABLE MASZYNY ALTER NAZWA SET NOT NULL;
ALTER TABLE MASZYNY ALTER SYMBOL1 SET NOT NULL;
