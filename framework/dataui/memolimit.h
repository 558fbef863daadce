#pragma once
// A memo that holds at most a number of characters (code points), as its
// column does: whatever is typed, pasted or inserted beyond the limit is
// dropped from the end of what came in, so the text kept is the text saved.
class QPlainTextEdit;

void limitMemoLength(QPlainTextEdit* memo, int maxChars);
