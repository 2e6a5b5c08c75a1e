import { Suspense, type ComponentType } from "react";

// Dialogs that any company screen can open (creating an environment, moving a
// card): the application registers their features' hosts here and the frame
// mounts them once; each loads with the frame.
const dialogs = new Map<string, ComponentType>();

export function registerFrameDialog(name: string, dialog: ComponentType): void {
  dialogs.set(name, dialog);
}

/** Every registered dialog host, inside the company frame. */
export function FrameDialogs() {
  return (
    <>
      {[...dialogs].map(([name, Dialog]) => (
        <Suspense key={name} fallback={null}>
          <Dialog />
        </Suspense>
      ))}
    </>
  );
}
