import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { environmentShareLink } from "../../core/links/share-links";
import type { Environment } from "../environment";
import { closeEnvironmentShare, useShareRequest } from "./share-request";
import { DemoteSelfDialog, LeaveEnvironmentDialog } from "./share-dialogs";
import { ShareDialogModal } from "./ShareDialog";
import { useEnvironmentShare } from "./use-environment-share";

function EnvironmentShare({ environment }: { environment: Environment }) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const share = useEnvironmentShare(environment);
  const owner = share.canManageEnvironment;
  return (
    <>
      <ShareDialogModal
        open
        onOpenChange={(open) => !open && closeEnvironmentShare()}
        title={owner ? t("share_dialog.environment_title", "Compartilhar ambiente") : t("share_dialog.environment_title_readonly", "Todas as pessoas do ambiente")}
        members={share.members}
        membersLoading={share.membersLoading}
        candidates={share.candidates}
        candidatesLoading={share.candidatesLoading}
        permissionOptions={share.permissionOptions}
        inviteDefaultRole="view"
        canManage={owner}
        onInvite={share.handleInvite}
        onChangeRole={share.handleChangeRole}
        onRemove={share.handleRemove}
        selfRemoveLabel="Sair do ambiente"
        shareUrl={enterprise ? environmentShareLink(enterprise.uuid, environment.uuid) : undefined}
        canCopyLink={owner}
        visibility={share.visibility}
        onToggleVisibility={(next) => void share.setVisibility(next)}
      />
      <DemoteSelfDialog
        open={share.pendingSelfDemote !== null}
        onOpenChange={(open) => !open && share.setPendingSelfDemote(null)}
        onConfirm={async () => {
          const pending = share.pendingSelfDemote;
          if (pending) await share.doChangeRole(pending.userId, pending.role);
          share.setPendingSelfDemote(null);
        }}
      />
      <LeaveEnvironmentDialog
        open={share.pendingLeave}
        onOpenChange={share.setPendingLeave}
        onConfirm={share.confirmLeave}
        context="ambiente"
        blocked={share.isSoleOwnerLeaving}
      />
    </>
  );
}

/** The share panel of whichever environment asked for it. */
export function EnvironmentShareHost() {
  const environment = useShareRequest();
  return environment ? <EnvironmentShare key={environment.id} environment={environment} /> : null;
}
