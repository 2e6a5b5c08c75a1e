/** The visibility a card carries for people with limited rights in its environment. */
export interface CardVisibility {
  restricted?: unknown;
  allowed_user_ids?: unknown;
}

/**
 * Whether a restricted viewer must not see a card. Ids arrive as numbers or
 * texts and are compared as numbers; when the answer is in doubt (no usable
 * user id, no readable list) the card is hidden.
 */
export function isCardHiddenFrom(visibility: CardVisibility | null | undefined, userId: unknown, isRestrictedViewer: boolean): boolean {
  if (!visibility || !isRestrictedViewer) return false;
  const restricted = visibility.restricted;
  if (restricted !== true && restricted !== 1 && restricted !== "1" && restricted !== "true") return false;
  const viewer = Number(userId);
  if (userId === null || userId === undefined || userId === "" || !Number.isFinite(viewer)) return true;
  if (!Array.isArray(visibility.allowed_user_ids)) return true;
  return !visibility.allowed_user_ids.some((id) => id !== null && id !== "" && Number(id) === viewer);
}
