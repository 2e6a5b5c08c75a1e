import { useEffect } from "react";
import { registerFrameAction } from "../../layout";
import { closeEnvironmentCreation, openEnvironmentCreation, rememberCreationProgress, useCreationRequest } from "./environment-dialogs";
import { ModalFolders } from "./ModalFolders";

/** The frame's one "Cadastrar pasta ou ambiente" dialog, opened by the sidebar and by the environment operations. */
export function EnvironmentDialogsHost() {
  const request = useCreationRequest();
  useEffect(() => registerFrameAction("create-environment", () => openEnvironmentCreation()), []);
  return (
    <ModalFolders
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) closeEnvironmentCreation();
      }}
      folderId={request?.folderId ?? null}
      progress={request?.progress}
      onProgress={rememberCreationProgress}
      {...(request?.replaceEnvironmentId !== undefined ? { replaceEnvironmentId: request.replaceEnvironmentId } : {})}
    />
  );
}
