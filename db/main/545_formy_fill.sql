/* Existing moulds get 0 in the new integer columns, so that the register's
   filters find them, and an empty name or code in place of none. */
UPDATE FORMY SET
  STATUS       = COALESCE(STATUS, 0),
  FP           = COALESCE(FP, 0),
  COUNTMODE    = COALESCE(COUNTMODE, 0),
  ID_ZORVAN    = COALESCE(ID_ZORVAN, 0),
  FIRMAW_ID    = COALESCE(FIRMAW_ID, 0),
  FIRMAP_ID    = COALESCE(FIRMAP_ID, 0),
  FIRMAPROD_ID = COALESCE(FIRMAPROD_ID, 0),
  FOTO1        = COALESCE(FOTO1, 0),
  FOTO2        = COALESCE(FOTO2, 0),
  FOTO3        = COALESCE(FOTO3, 0),
  FOTO4        = COALESCE(FOTO4, 0),
  NAZWA        = COALESCE(NAZWA, ''),
  KOD1         = COALESCE(KOD1, '');
