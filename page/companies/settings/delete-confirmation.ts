/** Deleting needs the company's exact name (case counts); blanks around either side do not. */
export function deletionConfirmed(typed: string, companyName: string): boolean {
  const name = companyName.trim();
  return name !== "" && typed.trim() === name;
}
