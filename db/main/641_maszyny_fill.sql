/* Existing machines get 0 in the new integer columns that carry a default,
   and an empty name or symbol in place of none. */
UPDATE MASZYNY SET
  ROK     = COALESCE(ROK, 0),
  FOTO1   = COALESCE(FOTO1, 0),
  FOTO2   = COALESCE(FOTO2, 0),
  FOTO3   = COALESCE(FOTO3, 0),
  FOTO4   = COALESCE(FOTO4, 0),
  ID_W    = COALESCE(ID_W, 0),
  ID_LP   = COALESCE(ID_LP, 0),
  NAZWA   = COALESCE(NAZWA, ''),
  SYMBOL1 = COALESCE(SYMBOL1, '');
