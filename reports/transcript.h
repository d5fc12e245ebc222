#pragma once
// A student's transcript: every term the student has records in, each course
// with its kind, credits, score and the make-up (or retake) score beside it;
// the credits earned and the credit-weighted average per term and overall.
// A course's credits are earned when its final score (the make-up one where
// there is one) is 60 or more; the averages weigh the final scores by the
// credits of the courses with a score.
#include <QString>
#include <memory>

class QTextDocument;

namespace varnelo {

// Reads the student's records and totals (throws DbError; a standby may
// answer, data/standbyreads.h) and lays them out.
std::unique_ptr<QTextDocument> transcriptDocument(const QString &studentNumber);

}  // namespace varnelo
