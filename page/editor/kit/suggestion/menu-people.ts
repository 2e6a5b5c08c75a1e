import { getSessionJson } from "../../../core/api";
import { useMentionableUsers, type MentionableUser } from "../../mentionable-users";

/** The tab's environment as the environment feature leaves it in the tab's session (read here without importing it). */
function tabEnvironmentId(): number | null {
  const stored = getSessionJson<{ id?: unknown }>("selectedEnvironment");
  const id = Number(stored?.id);
  return Number.isInteger(id) && id > 0 ? id : null;
}

/** The people of the tab's current environment; none without one. */
export function useTabPeople(): MentionableUser[] {
  return useMentionableUsers(tabEnvironmentId());
}
