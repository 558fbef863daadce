#pragma once
// The links of table maszyny_lf between a machine (idm) and a mould (idf),
// written from either register. Each runs in its own transaction on q's
// database and reports its failure through the dialog service.
namespace tdb {
class Query;
}

namespace maszyny_lf {

// Links the pair; an existing pair is refused with "Maszyna jest już na
// liście". True when a row was written.
bool Link(tdb::Query& q, int idm, int idf);
// Removes the pair. True when the delete ran.
bool Unlink(tdb::Query& q, int idm, int idf);

} // namespace maszyny_lf
