import type { ComponentType } from "react";

// Dialogs that any company screen can open (creating an environment, moving a
// card): their features register them here and the frame mounts them once.
const dialogs = new Map<string, ComponentType>();

export function registerFrameDialog(name: string, dialog: ComponentType): void {
  dialogs.set(name, dialog);
}

/** Every registered dialog host, inside the company frame. */
export function FrameDialogs() {
  return (
    <>
      {[...dialogs].map(([name, Dialog]) => (
        <Dialog key={name} />
      ))}
    </>
  );
}
