/**
 * A day of the month for a due date picked in a test, as "dd". The page names
 * today, tomorrow and yesterday in words ("Hoje", "Amanhã", "Ontem"), so a
 * fixed day fails the run on the days around it: this one is always at least
 * five days from today, in the month a picker opens on.
 */
export function plainDueDay(now = new Date()): string {
  return now.getDate() <= 14 ? "25" : "05";
}
