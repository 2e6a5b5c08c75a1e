import { useContext } from "react";
import { EnvironmentContext, hasMinRole } from "../../environments";
import type { Card } from "../card-record";
import { TaskDetailsContext } from "../task-context/task-details-context";
import { useCardPermissions } from "../people/use-card-permissions";

/**
 * Whether attachments may change here: never in read-only details; on a
 * private task by the person's role on it; otherwise by the current
 * environment's role, at least "edit".
 */
export function useAttachmentRights(card: Card | null | undefined, explicit?: { isPrivate: boolean; canEditContent: boolean }): boolean {
  const readOnly = useContext(TaskDetailsContext)?.isReadOnly ?? false;
  const permissions = useCardPermissions(card);
  const role = useContext(EnvironmentContext)?.environment?.user_permission?.role_environment;
  if (readOnly) return false;
  const isPrivate = explicit?.isPrivate ?? permissions.isPrivate;
  if (isPrivate) return explicit?.canEditContent ?? permissions.canEditContent;
  // outside an environment (personal lists) the card's own environment role decides
  return role === undefined ? permissions.canEditContent : hasMinRole(role, "edit");
}
