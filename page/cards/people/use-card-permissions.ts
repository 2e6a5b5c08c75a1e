import { useAuth } from "../../auth";
import type { Card } from "../card-record";
import { serverIdOf } from "../card-record";
import { cardPermissions, type CardPermissions } from "./rights";
import { useCurrentEnvironment } from "../current-environment";

/** The signed-in person's rights on a card where the tab shows it. */
export function useCardPermissions(card: Card | null | undefined): CardPermissions {
  const { user } = useAuth();
  const current = useCurrentEnvironment();
  const userId = serverIdOf((user as { id?: unknown } | null)?.id) ?? null;
  return cardPermissions(card ?? {}, {
    userId,
    windowEnvironmentId: current.environmentId,
    windowRole: current.role,
  });
}
