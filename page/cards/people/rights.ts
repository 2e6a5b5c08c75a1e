// What a person may do with a card. Cards on boards take their rights from the
// environment role; a private task (a private card placed on no board) from
// the person's role on it. Anything unknown grants the least: viewing.
import { hasMinRole, type EnvironmentRole } from "../../environments";
import type { Card } from "../card-record";

export const RESPONSABLE_ROLES = ["edit_content", "comment", "view"] as const;
export type ResponsableRole = (typeof RESPONSABLE_ROLES)[number];

export interface CardCapabilities {
  canView: boolean;
  canComment: boolean;
  canEditContent: boolean;
}

const ALL: CardCapabilities = { canView: true, canComment: true, canEditContent: true };
const VIEW_ONLY: CardCapabilities = { canView: true, canComment: false, canEditContent: false };

/** A role word trimmed and lower-cased; null when it is not one of the three. */
export function normaliseRole(role: unknown): ResponsableRole | null {
  const word = typeof role === "string" ? role.trim().toLowerCase() : "";
  return (RESPONSABLE_ROLES as readonly string[]).includes(word) ? (word as ResponsableRole) : null;
}

/** The capabilities of a role; a role outside the three, empty or missing, only views. */
export function roleCapabilities(role: unknown): CardCapabilities {
  switch (normaliseRole(role)) {
    case "edit_content":
      return ALL;
    case "comment":
      return { canView: true, canComment: true, canEditContent: false };
    default:
      return VIEW_ONLY;
  }
}

type PivotSource = Pick<Card, "card_pivots" | "card_pivots_filtered">;

/** The card's placements: the filtered list when present, else the whole list, else none. */
export function pivotsOf(card: PivotSource): Record<string, unknown>[] {
  if (Array.isArray(card.card_pivots_filtered)) return card.card_pivots_filtered;
  if (Array.isArray(card.card_pivots)) return card.card_pivots;
  return [];
}

/** A private card placed on no board (a private card without placement data counts as placed on none). */
export function isPrivateTask(card: Pick<Card, "private"> & PivotSource): boolean {
  const isPrivate = card.private === true || card.private === 1;
  return isPrivate && pivotsOf(card).length === 0;
}

/** The identity of a responsible entry: the first present of `user.id`, `user_id`, `id`, as a number. */
export function responsibleIdOf(entry: unknown): number | undefined {
  if (!entry || typeof entry !== "object") return undefined;
  const e = entry as { user?: { id?: unknown } | null; user_id?: unknown; id?: unknown };
  const raw = e.user?.id ?? e.user_id ?? e.id;
  const n = Number(raw);
  return raw !== undefined && raw !== null && Number.isFinite(n) ? n : undefined;
}

type RoleSource = Pick<Card, "private" | "my_role" | "user_id" | "responsable"> & PivotSource;

/**
 * A person's capabilities on a card: a card on boards allows everything here
 * (its environment role decides); on a private task the card's `my_role`,
 * else the creator gets everything, else the person's entry's role; a person
 * with no entry only views.
 */
export function getPrivateTaskRole(card: RoleSource, userId: number | null | undefined): CardCapabilities {
  if (!isPrivateTask(card)) return ALL;
  if (typeof card.my_role === "string" && card.my_role.trim() !== "") return roleCapabilities(card.my_role);
  if (userId !== null && userId !== undefined && card.user_id === userId) return ALL;
  const entry = (card.responsable ?? []).find((r) => responsibleIdOf(r) === userId);
  return roleCapabilities((entry as { role?: unknown } | undefined)?.role);
}

const positive = (v: unknown): number | undefined => {
  const n = Number(v);
  return Number.isFinite(n) && n > 0 ? n : undefined;
};
const environmentOfPivot = (p: Record<string, unknown>) =>
  positive(p.environment_id) ?? positive((p.environment as { id?: unknown } | undefined)?.id);
const roleOfPivot = (p: Record<string, unknown> | undefined): string | undefined => {
  const permission = (p?.environment as { user_permission?: { role_environment?: unknown } } | undefined)?.user_permission;
  const role = permission?.role_environment;
  return typeof role === "string" && role !== "" ? role : undefined;
};

export interface CardPermissions {
  isPrivate: boolean;
  originEnvironmentId: number | undefined;
  windowEnvironmentId: number | undefined;
  windowPivot: Record<string, unknown> | undefined;
  environmentIds: number[];
  isInWindowEnvironment: boolean;
  canEditContent: boolean;
  canComment: boolean;
}

/**
 * The rights on a card from where it is shown: a private task by the
 * person's role on it; otherwise the card's environment role (the window's
 * placement first, then the card's home), else the current environment's role.
 */
export function cardPermissions(
  card: RoleSource & { card_pivots_filtered?: Card["card_pivots_filtered"] },
  context: { userId: number | null | undefined; windowEnvironmentId: number | undefined; windowRole: EnvironmentRole | string | undefined },
): CardPermissions {
  const list = Array.isArray(card.card_pivots_filtered) && card.card_pivots_filtered.length > 0 ? card.card_pivots_filtered : (card.card_pivots ?? []);
  const home = list.find((p) => positive(p.default_environment) !== undefined);
  const originEnvironmentId = (home && environmentOfPivot(home)) ?? (list[0] ? environmentOfPivot(list[0]) : undefined);
  const windowPivot = context.windowEnvironmentId === undefined ? undefined : list.find((p) => environmentOfPivot(p) === context.windowEnvironmentId);
  const environmentIds = [...new Set(list.map(environmentOfPivot).filter((id): id is number => id !== undefined))];
  const originPivot = list.find((p) => environmentOfPivot(p) === originEnvironmentId);
  const isPrivate = isPrivateTask(card);
  let canEditContent: boolean;
  let canComment: boolean;
  if (isPrivate) {
    ({ canEditContent, canComment } = getPrivateTaskRole(card, context.userId));
  } else {
    const role = roleOfPivot(windowPivot) ?? roleOfPivot(originPivot) ?? context.windowRole;
    canEditContent = hasMinRole(role, "edit");
    canComment = hasMinRole(role, "comment");
  }
  return {
    isPrivate,
    originEnvironmentId,
    windowEnvironmentId: context.windowEnvironmentId,
    windowPivot,
    environmentIds,
    isInWindowEnvironment: windowPivot !== undefined,
    canEditContent,
    canComment,
  };
}
