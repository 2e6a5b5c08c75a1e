import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { environmentShareLink } from "../../core/links/share-links";
import type { Environment } from "../environment";
import { closeEnvironmentShare, useShareRequest } from "./share-request";
import { memberListProps, MemberListConfirms } from "./environment-member-list";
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
        {...memberListProps(share)}
        canManage={owner}
        shareUrl={enterprise ? environmentShareLink(enterprise.uuid, environment.uuid) : undefined}
        canCopyLink={owner}
        visibility={share.visibility}
        onToggleVisibility={(next) => void share.setVisibility(next)}
      />
      <MemberListConfirms share={share} />
    </>
  );
}

/** The share panel of whichever environment asked for it. */
export function EnvironmentShareHost() {
  const environment = useShareRequest();
  return environment ? <EnvironmentShare key={environment.id} environment={environment} /> : null;
}
