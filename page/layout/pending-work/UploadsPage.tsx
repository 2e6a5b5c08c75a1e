import { useUploadQueue } from "../../outbox";
import { UploadsPageView } from "./UploadsPageView";

export default function UploadsPage() {
  const queue = useUploadQueue();
  return <UploadsPageView tasks={queue.tasks} controls={queue} clearFinished={queue.clearFinished} />;
}
