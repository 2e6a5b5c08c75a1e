// What the environment's member list takes from its share state, wherever it
// is shown (the share panel, the settings' privacy tab): the list's props and
// the confirmations asked before demoting oneself or leaving.
import type { ShareDialogProps } from "./ShareDialog";
import { DemoteSelfDialog, LeaveEnvironmentDialog } from "./share-dialogs";
import type { useEnvironmentShare } from "./use-environment-share";

type EnvironmentShareState = ReturnType<typeof useEnvironmentShare>;

export function memberListProps(share: EnvironmentShareState) {
  return {
    members: share.members,
    membersLoading: share.membersLoading,
    candidates: share.candidates,
    candidatesLoading: share.candidatesLoading,
    permissionOptions: share.permissionOptions,
    inviteDefaultRole: "view",
    onInvite: share.handleInvite,
    onChangeRole: share.handleChangeRole,
    onRemove: share.handleRemove,
    selfRemoveLabel: "Sair do ambiente",
  } satisfies Partial<ShareDialogProps>;
}

export function MemberListConfirms({ share }: { share: EnvironmentShareState }) {
  return (
    <>
      <DemoteSelfDialog
        open={share.pendingSelfDemote !== null}
        onOpenChange={(open) => !open && share.setPendingSelfDemote(null)}
        onConfirm={async () => {
          const pending = share.pendingSelfDemote;
          if (pending) await share.doChangeRole(pending.userId, pending.role);
          share.setPendingSelfDemote(null);
        }}
      />
      <LeaveEnvironmentDialog open={share.pendingLeave} onOpenChange={share.setPendingLeave} onConfirm={share.confirmLeave} context="ambiente" blocked={share.isSoleOwnerLeaving} />
    </>
  );
}
