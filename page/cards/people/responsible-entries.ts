// Responsible entries as cached copies carry them, and the change of one
// person drawn into every copy of the card.
import { queryClient } from "../../core/query";
import { cardStore } from "../page-cards";
import type { PickerMember } from "./people-api";
import { responsibleIdOf, type ResponsableRole } from "./rights";

type Obj = Record<string, unknown>;
export type Responsable = Obj & { user?: Obj; user_id?: number; id?: number; role?: string };

/** The entries of a card field (an array or one entry), without those whose identity is not a positive number. */
export function responsablesOf(value: unknown): Responsable[] {
  const list = Array.isArray(value) ? value : value && typeof value === "object" ? [value] : [];
  return list.filter((r): r is Responsable => (responsibleIdOf(r) ?? 0) > 0);
}

export const hasPerson = (list: readonly Responsable[], userId: number) => list.some((r) => responsibleIdOf(r) === userId);

/** The entry the page builds for a person it adds. */
export function entryFor(userId: number, member: PickerMember | undefined, role?: ResponsableRole): Responsable {
  const entry: Responsable = {
    id: userId,
    user_id: userId,
    user: {
      id: userId,
      name: member?.name ?? "",
      color: member?.color_icon_enterprise?.color ?? member?.color ?? "#6b7280",
      letter: member?.color_icon_enterprise?.letter ?? member?.letter ?? null,
      profile_photo_path: member?.profile_photo_path ?? null,
    },
  };
  if (role) entry.role = role;
  return entry;
}

type Patch = (list: Responsable[]) => Responsable[];

/** A subtask page: a list of cards, or pages of them (arrays or `data`). */
function patchSubtaskPage(data: unknown, cardId: number, fn: Patch): unknown {
  const entry = (item: unknown) => {
    const card = item as Obj | null;
    return card && typeof card === "object" && Number(card.id) === cardId ? { ...card, responsable: fn(responsablesOf(card.responsable)) } : item;
  };
  if (Array.isArray(data)) return data.map(entry);
  const obj = data as Obj | null;
  if (!obj || typeof obj !== "object") return data;
  if (Array.isArray(obj.pages)) return { ...obj, pages: obj.pages.map((p) => patchSubtaskPage(p, cardId, fn)) };
  if (Array.isArray(obj.data)) return { ...obj, data: obj.data.map(entry) };
  return data;
}

/** Rewrites the card's `responsable` in every cached copy (boards, columns, details, subtask pages). */
export function patchResponsables(cardId: number | string, fn: Patch): void {
  cardStore.caches.patchCardInCaches({ cardId }, (card) => ({ ...card, responsable: fn(responsablesOf(card.responsable)) }));
  const id = Number(cardId);
  for (const [key, data] of queryClient.getQueriesData({ queryKey: ["subtask"] })) {
    // only pages that hold the card are written
    if (!new RegExp(`"id":${id}[,}]`).test(JSON.stringify(data ?? null))) continue;
    queryClient.setQueryData(key, patchSubtaskPage(data, id, fn));
  }
}

export const withPerson = (entry: Responsable) => (list: Responsable[]) => (hasPerson(list, responsibleIdOf(entry)!) ? list : [...list, entry]);
export const withoutPerson = (userId: number) => (list: Responsable[]) => list.filter((r) => responsibleIdOf(r) !== userId);
export const withRole = (userId: number, role: ResponsableRole) => (list: Responsable[]) =>
  list.map((r) => (responsibleIdOf(r) === userId ? { ...r, role } : r));
