import { EnvironmentChatPanel } from "../../chat";
import { useEnvironmentContext } from "../../environments";

function OpenEnvironmentChat({ onClose }: { onClose: () => void }) {
  const { environment } = useEnvironmentContext();
  return environment ? <EnvironmentChatPanel environment={environment} onClose={onClose} /> : null;
}

/** The environment's chat beside a view, for the frame's panel. */
export const renderEnvironmentChat = (close: () => void) => <OpenEnvironmentChat onClose={close} />;
