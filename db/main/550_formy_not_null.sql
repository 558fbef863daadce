/* Every mould has a name and a code (possibly empty). */
ALTER TABLE FORMY ALTER NAZWA SET NOT NULL;
ALTER TABLE FORMY ALTER KOD1 SET NOT NULL;
