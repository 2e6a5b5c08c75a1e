import { useContext } from "react";
import { EnvironmentContext, hasMinRole } from "../../environments";
import type { Card } from "../card-record";
import { TaskDetailsContext } from "../task-context/task-details-context";
import { useCardPermissions } from "../people/use-card-permissions";

/**
 * Whether the composer shows: never in read-only details; on a private task by
 * the person's role on it; otherwise the current environment must grant at
 * least "comment".
 */
export function useCommentRight(card: Card | null | undefined): boolean {
  const readOnly = useContext(TaskDetailsContext)?.isReadOnly ?? false;
  const permissions = useCardPermissions(card);
  const role = useContext(EnvironmentContext)?.environment?.user_permission?.role_environment;
  if (readOnly) return false;
  if (permissions.isPrivate) return permissions.canComment;
  return role === undefined ? permissions.canComment : hasMinRole(role, "comment") && permissions.canComment;
}
