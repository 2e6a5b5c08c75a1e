import { useEnterpriseContext } from "../../companies";
import { useUploadQueue } from "../../outbox";
import { UploadPanel } from "./UploadPanel";

export function SidebarUploads() {
  const queue = useUploadQueue();
  const { enterprise } = useEnterpriseContext();
  return <UploadPanel tasks={queue.activeTasks} controls={queue} companyUuid={enterprise?.uuid ?? null} />;
}
