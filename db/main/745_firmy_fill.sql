/* Existing companies are unmarked. */
UPDATE FIRMY SET M = COALESCE(M, 0);
