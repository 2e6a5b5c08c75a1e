import { LazyMotion } from "motion/react";
import * as m from "motion/react-m";
import { appIconUrl } from "../ui/brand";
import { loadMotionFeatures } from "../ui/motion-features";

/** The pulsing application icon shared by the splash and the landing screen. */
export function PulsingAppIcon() {
  return (
    <LazyMotion features={loadMotionFeatures}>
      <m.img
        src={appIconUrl}
        alt="Vorn logo"
        width={80}
        height={80}
        className="size-20"
        initial={{ opacity: 0.25, scale: 0.92 }}
        animate={{ opacity: [1, 0.82, 1], scale: [1, 1.08, 1] }}
        transition={{
          opacity: { duration: 1.2, ease: "easeInOut", repeat: Infinity, delay: 0.45 },
          scale: { duration: 1.2, ease: "easeInOut", repeat: Infinity, delay: 0.45 },
          default: { duration: 0.45, ease: "easeOut" },
        }}
      />
    </LazyMotion>
  );
}

/** The full-window brand splash while translations, the user's language or a module load. */
export function SplashScreen() {
  return (
    <LazyMotion features={loadMotionFeatures}>
      <m.div
        data-slot="splash-screen"
        role="status"
        aria-label="Carregando"
        className="fixed inset-0 flex items-center justify-center"
        style={{ zIndex: 9999, backgroundColor: "#5A1980" }}
        initial={{ opacity: 0 }}
        animate={{ opacity: 1 }}
        transition={{ duration: 0.3 }}
      >
        <PulsingAppIcon />
      </m.div>
    </LazyMotion>
  );
}
