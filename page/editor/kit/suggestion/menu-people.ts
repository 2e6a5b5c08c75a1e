import { useContext } from "react";
import { EnvironmentContext } from "../../../environments";
import { useMentionableUsers, type MentionableUser } from "../../mentionable-users";

/** The people of the tab's current environment; none without one. */
export function useTabPeople(): MentionableUser[] {
  const environmentId = useContext(EnvironmentContext)?.environment?.id;
  return useMentionableUsers(environmentId);
}
