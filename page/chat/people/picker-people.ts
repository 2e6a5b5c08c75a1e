import type { EnterpriseMember } from "../../companies";
import type { PartnerPerson } from "./partner-input";

/** A person a picker offers: the company's people and those of connected companies. */
export type PickerPerson = PartnerPerson;

export const companyPickerPeople = (members: readonly EnterpriseMember[] | undefined): PickerPerson[] =>
  (members ?? []).filter((member) => !member.removed_at).map(({ user }) => ({ id: user.id, name: user.name?.trim() || user.email || "—", email: user.email, photo: user.profile_photo_path }));

/** The trimmed query matched against name and e-mail, ignoring case; excluded people never match. */
export function pickerMatches(people: readonly PickerPerson[], query: string, excludeIds: ReadonlySet<number>): PickerPerson[] {
  const needle = query.trim().toLowerCase();
  return people.filter((person) => !excludeIds.has(person.id) && (needle === "" || person.name.toLowerCase().includes(needle) || (person.email ?? "").toLowerCase().includes(needle)));
}
