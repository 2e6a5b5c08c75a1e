import { useEffect, useState, type ComponentType } from "react";
import { DeferredPart } from "../core/boot/DeferredPart";
import { useFirstIdle } from "../core/hooks";
import { holdFrameHosts } from "./frame-actions";

// Dialogs that any company screen can open (creating an environment, moving a
// card): the application registers their features' hosts here and the frame
// mounts them once; each loads with the frame.
const dialogs = new Map<string, ComponentType>();

export function registerFrameDialog(name: string, dialog: ComponentType): void {
  dialogs.set(name, dialog);
}

/**
 * Every registered dialog host, inside the company frame. Each draws nothing
 * until it is opened, so they mount once the page is first idle, their modules
 * no longer loading beside the first screen's; a frame command asked for
 * before then mounts them at once, and one asked while a host's module still
 * loads runs once that host has registered it.
 */
export function FrameDialogs() {
  const idle = useFirstIdle();
  const [asked, setAsked] = useState(false);
  const mounted = idle || asked;
  useEffect(() => holdFrameHosts(mounted ? undefined : () => setAsked(true)), [mounted]);
  if (!mounted) return null;
  return (
    <>
      {[...dialogs].map(([name, Dialog]) => (
        <DeferredPart key={name}>
          <Dialog />
        </DeferredPart>
      ))}
    </>
  );
}
