import { useAuth } from "../../auth";
import { useEnvironmentContext } from "../../environments";
import type { Card } from "../card-record";
import { serverIdOf } from "../card-record";
import { cardPermissions, type CardPermissions } from "./rights";

/** The signed-in person's rights on a card where the tab shows it. */
export function useCardPermissions(card: Card | null | undefined): CardPermissions {
  const { user } = useAuth();
  const { environment } = useEnvironmentContext();
  const userId = serverIdOf((user as { id?: unknown } | null)?.id) ?? null;
  return cardPermissions(card ?? {}, {
    userId,
    windowEnvironmentId: serverIdOf(environment?.id),
    windowRole: typeof environment?.user_permission?.role_environment === "string" ? environment.user_permission.role_environment : undefined,
  });
}
