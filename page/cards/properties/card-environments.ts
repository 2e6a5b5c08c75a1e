import { serverIdOf, type CardDetails } from "../card-record";
import { cardPermissions } from "../people/rights";

/** The card's environments, its home first: those its rights may come from. */
export function cardEnvironmentIds(details: CardDetails | undefined): number[] {
  if (!details) return [];
  const { originEnvironmentId, environmentIds } = cardPermissions(details.card, { userId: null, windowEnvironmentId: undefined, windowRole: undefined });
  const fallback = serverIdOf(details.card.environment_id) ?? serverIdOf((details.environment as { id?: unknown } | null | undefined)?.id);
  const ids = [originEnvironmentId, ...environmentIds, fallback].filter((id): id is number => id !== undefined);
  return [...new Set(ids)];
}
