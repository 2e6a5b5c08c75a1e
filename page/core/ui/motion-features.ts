// Splash screens that are part of the entry render with `m` components inside
// LazyMotion, so the animation engine loads beside the entry instead of in it.
export const loadMotionFeatures = () => import("./motion-animation").then((module) => module.domAnimation);
