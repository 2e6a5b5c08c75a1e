// The environment's sharing as its chat shows it: the chat's members are the
// environment's, so its panels are these.
import { useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { environmentShareLink } from "../../core/links/share-links";
import type { Environment } from "../environment";
import { findEnvironmentById } from "../environment-lookup";
import { memberListProps, MemberListConfirms } from "./environment-member-list";
import { ShareDialog, ShareDialogModal } from "./ShareDialog";
import { useEnvironmentShare } from "./use-environment-share";

function useCachedEnvironment(environmentId: number): Environment | null {
  return findEnvironmentById(useQueryClient(), environmentId);
}

function useOwnerShare(environment: Environment) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const share = useEnvironmentShare(environment);
  const owner = share.canManageEnvironment;
  return {
    share,
    props: {
      title: owner ? t("share_dialog.chat_title", "Compartilhar conversa") : t("share_dialog.chat_title_readonly", "Todas as pessoas do chat"),
      ...memberListProps(share),
      canManage: owner,
      shareUrl: enterprise ? environmentShareLink(enterprise.uuid, environment.uuid) : undefined,
      canCopyLink: owner,
      visibility: share.visibility,
      onToggleVisibility: (next: "public" | "private") => void share.setVisibility(next),
    },
  };
}

function SharePanelOf({ environment, open, onOpenChange }: { environment: Environment; open: boolean; onOpenChange: (open: boolean) => void }) {
  const { share, props } = useOwnerShare(environment);
  return (
    <>
      <ShareDialogModal open={open} onOpenChange={onOpenChange} {...props} />
      <MemberListConfirms share={share} />
    </>
  );
}

export function EnvironmentChatSharePanel({ environmentId, open, onOpenChange }: { environmentId: number; open: boolean; onOpenChange: (open: boolean) => void }) {
  const environment = useCachedEnvironment(environmentId);
  return environment && open ? <SharePanelOf key={environment.id} environment={environment} open={open} onOpenChange={onOpenChange} /> : null;
}

function MemberListOf({ environment }: { environment: Environment }) {
  const { share, props } = useOwnerShare(environment);
  return (
    <>
      <ShareDialog {...props} />
      <MemberListConfirms share={share} />
    </>
  );
}

export function EnvironmentChatMemberList({ environmentId }: { environmentId: number }) {
  const environment = useCachedEnvironment(environmentId);
  return environment ? <MemberListOf key={environment.id} environment={environment} /> : null;
}
