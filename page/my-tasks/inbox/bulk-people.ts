// The bulk people picker's list: the company's members and everyone on the
// selected rows, each marked by how many of the selected tasks have them.
import type { InboxRow } from "./inbox-rows";

export interface BulkPerson {
  id: number;
  name: string;
  color?: string | null;
  profile_picture?: string | null;
}

export type PersonState = "none" | "some" | "all";

function personOf(raw: unknown): BulkPerson | null {
  const entry = (raw ?? {}) as Record<string, unknown>;
  const user = (entry.user ?? entry) as Record<string, unknown>;
  const id = Number(user.id ?? entry.user_id);
  if (!Number.isInteger(id) || id <= 0) return null;
  return { id, name: typeof user.name === "string" ? user.name : "...", color: typeof user.color === "string" ? user.color : null, profile_picture: typeof user.profile_picture === "string" ? user.profile_picture : null };
}

/** Everyone merged by id and sorted by name, with their state against the selected count. */
export function peopleStates(rows: readonly Pick<InboxRow, "responsable">[], members: readonly unknown[], selectedCount: number): { person: BulkPerson; state: PersonState }[] {
  const people = new Map<number, BulkPerson>();
  const counts = new Map<number, number>();
  for (const member of members) {
    const person = personOf(member);
    if (person) people.set(person.id, person);
  }
  for (const row of rows) {
    const onRow = new Set<number>();
    for (const raw of row.responsable) {
      const person = personOf(raw);
      if (!person || onRow.has(person.id)) continue;
      onRow.add(person.id);
      if (!people.has(person.id) || people.get(person.id)!.name === "...") people.set(person.id, person);
      counts.set(person.id, (counts.get(person.id) ?? 0) + 1);
    }
  }
  return [...people.values()]
    .sort((a, b) => a.name.localeCompare(b.name))
    .map((person) => {
      const n = counts.get(person.id) ?? 0;
      return { person, state: n === 0 ? "none" : n >= selectedCount ? "all" : "some" };
    });
}
