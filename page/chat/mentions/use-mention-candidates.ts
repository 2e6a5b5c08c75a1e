import { useMemo } from "react";
import { useEnterpriseMembers, useOptionalEnterpriseContext } from "../../companies";
import { getSessionJson } from "../../core/api";
import type { ChatDetail, ChatSummary } from "../api/chat-records";
import { chatCandidates, type ChatCandidates, type CompanyUser } from "./candidates";

/** The tab's environment as the environment feature leaves it in the tab's session. */
function tabEnvironmentId(): number | null {
  const stored = getSessionJson<{ id?: unknown }>("selectedEnvironment");
  const id = Number(stored?.id);
  return Number.isInteger(id) && id > 0 ? id : null;
}

/** The mention rules of an open chat, for the composer and the edit form. */
export function useMentionCandidates(chat: (ChatSummary & Partial<Pick<ChatDetail, "participants" | "settings">>) | null | undefined): ChatCandidates {
  const company = useOptionalEnterpriseContext()?.enterprise;
  const members = useEnterpriseMembers(company?.id).data;
  const environmentId = tabEnvironmentId();
  return useMemo(() => {
    const companyUsers: CompanyUser[] = (members ?? []).filter((member) => !member.removed_at).map((member) => member.user);
    return chatCandidates(chat, companyUsers, environmentId);
  }, [chat, members, environmentId]);
}
