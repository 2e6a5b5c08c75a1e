import { useEffect, useState } from "react";
import { registerFrameAction } from "../../layout";
import { OPEN_CREATION_EVENT, openEnvironmentCreation, type CreationRequest } from "./environment-dialogs";
import { ModalFolders } from "./ModalFolders";

/** The frame's one "Cadastrar pasta ou ambiente" dialog, opened by the sidebar and by the environment operations. */
export function EnvironmentDialogsHost() {
  const [request, setRequest] = useState<CreationRequest | null>(null);
  useEffect(() => registerFrameAction("create-environment", () => openEnvironmentCreation()), []);
  useEffect(() => {
    const onOpen = (event: Event) => setRequest((event as CustomEvent<CreationRequest>).detail ?? {});
    window.addEventListener(OPEN_CREATION_EVENT, onOpen);
    return () => window.removeEventListener(OPEN_CREATION_EVENT, onOpen);
  }, []);
  return (
    <ModalFolders
      open={request !== null}
      onOpenChange={(open) => {
        if (!open) setRequest(null);
      }}
      folderId={request?.folderId ?? null}
      {...(request?.replaceEnvironmentId !== undefined ? { replaceEnvironmentId: request.replaceEnvironmentId } : {})}
    />
  );
}
